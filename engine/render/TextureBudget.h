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
// One budget in bytes, budgetBytes(), bounds everything it tracks together:
// the kept panoramas' textures on the GPU, their decoded pixels waiting for
// upload, pictures still decoding (counted at their decoded size), and the
// panoramas prefetched ahead of the visitor. Over it, the oldest go first:
// prefetched panoramas, then the panoramas shown longest ago; the one shown
// last always stays. Prefetch(key, textures) takes only the spare room.
//
// One panorama's pictures decode to at most maxPanoramaPixels() pixels in
// all (and never more than the byte budget holds), each picture being
// limited on its own as well (kMaxImagePixels): six small files can claim
// gigabytes of pixels. The pictures past the cap, in the order Show names
// them, are refused (Texture2D::Refuse) with the reason.
#include <cstddef>
#include <cstdint>
#include <optional>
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
  // A browser tab on a phone is stopped well before a desktop process.
#ifdef __EMSCRIPTEN__
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{384} << 20;
#else
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{1} << 30;
#endif

  // Makes large allocations go back to the system when freed (see the .cpp).
  TextureBudget();

  static TextureBudget& Of(World& world) { return world.State<TextureBudget>(); }

  // Panoramas kept resident, the one shown last included; 0: no limit of
  // count (the bytes still bound them).
  int residentPanoramas() const { return _residentPanoramas; }
  // Releases at once what no longer fits. A negative count throws
  // std::invalid_argument.
  void SetResidentPanoramas(int count);

  std::size_t budgetBytes() const { return _budgetBytes; }
  // Releases at once what no longer fits; 0 throws std::invalid_argument.
  void SetBudgetBytes(std::size_t bytes);

  std::int64_t maxPanoramaPixels() const { return _maxPanoramaPixels; }
  // Applies to panoramas shown from now on.
  void SetMaxPanoramaPixels(std::int64_t pixels) { _maxPanoramaPixels = pixels; }

  // The panorama named by key (any address that stands for it while it lives;
  // never dereferenced) is shown now, with these textures (null entries are
  // skipped). Showing a kept panorama again replaces its list of textures;
  // those it no longer names are left as they are.
  void Show(const void* panorama, std::span<Texture2D* const> textures);
  void Show(const void* panorama, std::span<const Ref<Texture2D>> textures);
  // Keeps a panorama the visitor may open next, when its textures fit in the
  // room the budget has spare; they are the first to go when room is needed.
  // False (nothing kept) when they do not fit. Nothing is loaded here: the
  // caller starts the loads of the textures it was given.
  bool Prefetch(const void* panorama, std::span<Texture2D* const> textures);
  bool IsPrefetched(const void* panorama) const;
  // Releases the oldest until the bytes fit again; for a caller that has just
  // started loads of kept textures (which count once on their way).
  void FitWithinBudget() { ReleaseOverBudget(); }
  // Stops tracking a panorama that goes away; its textures are left as they
  // are (their owner frees them).
  void Forget(const void* panorama);

  // The kept panoramas, the one shown last first, then the prefetched ones.
  std::vector<const void*> kept() const;
  bool IsKept(const void* panorama) const;

  struct Bytes {
    std::size_t cpu = 0;
    std::size_t gpu = 0;
    std::size_t total() const { return cpu + gpu; }
  };
  // The memory the kept panoramas' textures take now, each texture once.
  Bytes residentBytes() const;
  // What the budget counts: residentBytes, and the pictures on their way at
  // their decoded size.
  std::size_t usedBytes() const;

 private:
  struct Shown {
    const void* panorama;
    std::vector<Ref<Texture2D>> textures;
    bool prefetched = false;
  };

  void Keep(const void* panorama, std::vector<Ref<Texture2D>> textures);
  void RefuseOverPixelCap(const std::vector<Ref<Texture2D>>& textures) const;
  void ReleaseOverBudget();
  void ReleaseAt(std::size_t index);
  // The entry to give up first to bring the count or the bytes within the
  // budget; none when within it, or when only the panorama shown last is left.
  std::optional<std::size_t> NextToRelease() const;
  std::size_t ShownCount() const;
  std::size_t BytesToPrefetch(std::span<const Ref<Texture2D>> textures) const;
  bool UsedByKept(const Texture2D& texture) const;
  std::vector<Texture2D*> KeptTextures() const;

  int _residentPanoramas = kDefaultResidentPanoramas;
  std::int64_t _maxPanoramaPixels = kDefaultMaxPanoramaPixels;
  std::size_t _budgetBytes = kDefaultBudgetBytes;
  std::vector<Shown> _shown;  // the one shown last first, the prefetched ones last
};

}  // namespace engine
