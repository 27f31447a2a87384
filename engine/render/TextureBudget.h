#pragma once
// The budget of resident panorama textures, one per World:
// TextureBudget::Of(world). Panorama pictures are large (six faces per face
// set, several sets per panorama), so a long tour cannot keep every panorama
// it has shown on the GPU.
//
// Whoever shows a panorama reports it with Show(key, textures), naming every
// texture the panorama may draw (all its face sets). The budget keeps the
// textures of the panoramas shown last, up to residentPanoramas() of them (the
// one shown now included), and releases the textures of older ones from the
// GPU and the CPU; they load from their files again when next drawn.
//
// Released are only textures their file brings back unchanged
// (Texture2D::isReloadable) that no kept panorama uses: a texture shared by
// several panoramas stays while any of them is kept, and counts once.
//
// One panorama's pictures decode to at most maxPanoramaPixels() pixels in
// all, each picture being limited on its own as well (kMaxImagePixels): six
// small files can claim gigabytes of pixels. The pictures past the cap, in
// the order Show names them, are refused (Texture2D::Refuse) with the reason.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/World.h"

namespace engine {

class TextureBudget {
 public:
  // The panorama shown now and one more, so going back to the previous
  // panorama does not load it again.
  static constexpr int kDefaultResidentPanoramas = 2;
  // 1 GiB as RGBA: two face sets of six 4096 x 4096 faces fit.
  static constexpr std::int64_t kDefaultMaxPanoramaPixels = std::int64_t{1} << 28;

  // Makes large allocations go back to the system when freed (see the .cpp).
  TextureBudget();

  static TextureBudget& Of(World& world) { return world.State<TextureBudget>(); }

  // Panoramas kept resident, the one shown last included; 0 keeps them all.
  int residentPanoramas() const { return _residentPanoramas; }
  // Releases at once what no longer fits. A negative count throws
  // std::invalid_argument.
  void SetResidentPanoramas(int count);

  std::int64_t maxPanoramaPixels() const { return _maxPanoramaPixels; }
  // Applies to panoramas shown from now on.
  void SetMaxPanoramaPixels(std::int64_t pixels) { _maxPanoramaPixels = pixels; }

  // The panorama named by key (any address that stands for it while it lives;
  // never dereferenced) is shown now, with these textures (null entries are
  // skipped). Showing a kept panorama again replaces its list of textures;
  // those it no longer names are left as they are.
  void Show(const void* panorama, std::span<Texture2D* const> textures);
  void Show(const void* panorama, std::span<const Ref<Texture2D>> textures);
  // Stops tracking a panorama that goes away; its textures are left as they
  // are (their owner frees them).
  void Forget(const void* panorama);

  // The kept panoramas, the one shown last first.
  std::vector<const void*> kept() const;
  bool IsKept(const void* panorama) const;

  struct Bytes {
    std::size_t cpu = 0;
    std::size_t gpu = 0;
    std::size_t total() const { return cpu + gpu; }
  };
  // The memory the kept panoramas' textures take now, each texture once.
  Bytes residentBytes() const;

 private:
  struct Shown {
    const void* panorama;
    std::vector<Ref<Texture2D>> textures;
  };

  void Keep(const void* panorama, std::vector<Ref<Texture2D>> textures);
  void RefuseOverPixelCap(const std::vector<Ref<Texture2D>>& textures) const;
  void ReleaseOverBudget();
  bool UsedByKept(const Texture2D& texture) const;
  std::vector<Texture2D*> KeptTextures() const;

  int _residentPanoramas = kDefaultResidentPanoramas;
  std::int64_t _maxPanoramaPixels = kDefaultMaxPanoramaPixels;
  std::vector<Shown> _shown;  // the one shown last first
};

}  // namespace engine
