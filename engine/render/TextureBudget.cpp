#include "engine/render/TextureBudget.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/assets/OpenedHooks.h"

namespace engine {

namespace {

// A tour's "residentPanoramas" setting reaches the World's budget.
const bool appliesTourSetting = RegisterOpenedHook([](AssetStore& store) {
  if (auto count = store.tour().residentPanoramas) TextureBudget::Of(store.world()).SetResidentPanoramas(*count);
});

// Once glibc has seen a large block freed it raises its mmap threshold and
// keeps later blocks of that size in its heaps for reuse, so the pixels of
// released textures (decoded pictures, the GL driver's copies) would stay in
// the process: several hundred MiB on a long walk. A fixed threshold gives
// every block of a megabyte or more back to the system when freed.
void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace

TextureBudget::TextureBudget() { ReturnLargeBlocksToTheSystem(); }

void TextureBudget::SetResidentPanoramas(int count) {
  if (count < 0)
    throw std::invalid_argument("TextureBudget : the number of resident panoramas must be 0 (all) or more, not " +
                                std::to_string(count));
  _residentPanoramas = count;
  ReleaseOverBudget();
}

void TextureBudget::Show(const void* panorama, std::span<Texture2D* const> textures) {
  std::vector<Ref<Texture2D>> refs;
  for (Texture2D* texture : textures)
    if (texture) refs.emplace_back(texture);
  Keep(panorama, std::move(refs));
}

void TextureBudget::Show(const void* panorama, std::span<const Ref<Texture2D>> textures) {
  std::vector<Ref<Texture2D>> refs;
  for (const Ref<Texture2D>& texture : textures)
    if (texture) refs.push_back(texture);
  Keep(panorama, std::move(refs));
}

// Sizes come from the files' headers, so nothing is decoded to count them.
void TextureBudget::RefuseOverPixelCap(const std::vector<Ref<Texture2D>>& textures) const {
  std::set<const Texture2D*> counted;
  std::int64_t pixels = 0;
  for (const Ref<Texture2D>& texture : textures) {
    if (!counted.insert(texture.get()).second || !texture->isReloadable()) continue;
    pixels += std::int64_t{texture->width()} * texture->height();
    if (pixels > _maxPanoramaPixels)
      texture->Refuse("the panorama's pictures decode to more than " + std::to_string(_maxPanoramaPixels) +
                      " pixels in all; this one is not shown");
  }
}

void TextureBudget::Keep(const void* panorama, std::vector<Ref<Texture2D>> textures) {
  Forget(panorama);
  RefuseOverPixelCap(textures);
  _shown.insert(_shown.begin(), Shown{panorama, std::move(textures)});
  ReleaseOverBudget();
}

void TextureBudget::Forget(const void* panorama) {
  std::erase_if(_shown, [panorama](const Shown& shown) { return shown.panorama == panorama; });
}

std::vector<const void*> TextureBudget::kept() const {
  std::vector<const void*> panoramas;
  for (const Shown& shown : _shown) panoramas.push_back(shown.panorama);
  return panoramas;
}

bool TextureBudget::IsKept(const void* panorama) const {
  return std::any_of(_shown.begin(), _shown.end(), [panorama](const Shown& shown) { return shown.panorama == panorama; });
}

void TextureBudget::ReleaseOverBudget() {
  if (_residentPanoramas == 0) return;
  while (_shown.size() > static_cast<std::size_t>(_residentPanoramas)) {
    Shown oldest = std::move(_shown.back());
    _shown.pop_back();
    for (const Ref<Texture2D>& texture : oldest.textures)
      if (Texture2D* released = texture.get(); released && released->isReloadable() && !UsedByKept(*released))
        released->Release();
  }
}

bool TextureBudget::UsedByKept(const Texture2D& texture) const {
  return std::any_of(_shown.begin(), _shown.end(), [&texture](const Shown& shown) {
    return std::any_of(shown.textures.begin(), shown.textures.end(), [&texture](const Ref<Texture2D>& kept) { return kept.get() == &texture; });
  });
}

std::vector<Texture2D*> TextureBudget::KeptTextures() const {
  std::set<Texture2D*> unique;
  for (const Shown& shown : _shown)
    for (const Ref<Texture2D>& texture : shown.textures)
      if (Texture2D* alive = texture.get()) unique.insert(alive);
  return {unique.begin(), unique.end()};
}

TextureBudget::Bytes TextureBudget::residentBytes() const {
  Bytes bytes;
  for (const Texture2D* texture : KeptTextures()) {
    bytes.cpu += texture->cpuBytes();
    bytes.gpu += texture->gpuBytes();
  }
  return bytes;
}

}  // namespace engine
