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

constexpr int kDecodedChannels = 4;  // pictures from files decode to RGBA

std::size_t DecodedBytes(const Texture2D& texture) {
  return static_cast<std::size_t>(texture.width()) * texture.height() * kDecodedChannels;
}

// A tour's "residentPanoramas" and "textureBudgetMiB" settings reach the World's budget.
const bool appliesTourSetting = RegisterOpenedHook([](AssetStore& store) {
  TextureBudget& budget = TextureBudget::Of(store.world());
  if (auto count = store.tour().residentPanoramas) budget.SetResidentPanoramas(*count);
  if (auto mebibytes = store.tour().textureBudgetMiB) budget.SetBudgetBytes(static_cast<std::size_t>(*mebibytes) << 20);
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

void TextureBudget::SetBudgetBytes(std::size_t bytes) {
  if (bytes == 0) throw std::invalid_argument("TextureBudget : the budget must be more than 0 bytes");
  _budgetBytes = bytes;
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
  // What exceeds the whole budget could never be resident.
  const std::int64_t cap = std::min(_maxPanoramaPixels, static_cast<std::int64_t>(_budgetBytes / kDecodedChannels));
  std::set<const Texture2D*> counted;
  std::int64_t pixels = 0;
  for (const Ref<Texture2D>& texture : textures) {
    if (!counted.insert(texture.get()).second || !texture->isReloadable()) continue;
    pixels += std::int64_t{texture->width()} * texture->height();
    if (pixels > cap)
      texture->Refuse("the panorama's pictures decode to more than " + std::to_string(cap) +
                      " pixels in all; this one is not shown");
  }
}

void TextureBudget::Keep(const void* panorama, std::vector<Ref<Texture2D>> textures) {
  Forget(panorama);
  RefuseOverPixelCap(textures);
  _shown.insert(_shown.begin(), Shown{panorama, std::move(textures), false});
  ReleaseOverBudget();
}

bool TextureBudget::Prefetch(const void* panorama, std::span<Texture2D* const> textures) {
  if (IsKept(panorama)) return true;
  std::vector<Ref<Texture2D>> refs;
  for (Texture2D* texture : textures)
    if (texture) refs.emplace_back(texture);
  const std::size_t used = usedBytes();
  if (used > _budgetBytes || BytesToPrefetch(refs) > _budgetBytes - used) return false;
  _shown.push_back(Shown{panorama, std::move(refs), true});
  return true;
}

bool TextureBudget::IsPrefetched(const void* panorama) const {
  return std::any_of(_shown.begin(), _shown.end(),
                     [panorama](const Shown& shown) { return shown.prefetched && shown.panorama == panorama; });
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
  while (const std::optional<std::size_t> index = NextToRelease()) ReleaseAt(*index);
}

std::optional<std::size_t> TextureBudget::NextToRelease() const {
  const std::size_t shown = ShownCount();
  if (_residentPanoramas > 0 && shown > static_cast<std::size_t>(_residentPanoramas)) return shown - 1;
  if (usedBytes() <= _budgetBytes) return std::nullopt;
  if (shown < _shown.size()) return shown;  // the oldest prefetched one
  if (shown > 1) return shown - 1;
  return std::nullopt;
}

void TextureBudget::ReleaseAt(std::size_t index) {
  Shown oldest = std::move(_shown[index]);
  _shown.erase(_shown.begin() + static_cast<std::ptrdiff_t>(index));
  for (const Ref<Texture2D>& texture : oldest.textures)
    if (Texture2D* released = texture.get(); released && released->isReloadable() && !UsedByKept(*released))
      released->Release();
}

std::size_t TextureBudget::ShownCount() const {
  return static_cast<std::size_t>(
      std::count_if(_shown.begin(), _shown.end(), [](const Shown& shown) { return !shown.prefetched; }));
}

// A picture on its way counts at its decoded size; one not asked for counts nothing.
std::size_t TextureBudget::usedBytes() const {
  std::size_t bytes = 0;
  for (const Texture2D* texture : KeptTextures())
    bytes += texture->loadState() == Texture2D::LoadState::Loading ? DecodedBytes(*texture)
                                                                    : texture->cpuBytes() + texture->gpuBytes();
  return bytes;
}

// What the textures will take once loaded, those kept already aside.
std::size_t TextureBudget::BytesToPrefetch(std::span<const Ref<Texture2D>> textures) const {
  std::set<const Texture2D*> counted;
  std::size_t bytes = 0;
  for (const Ref<Texture2D>& texture : textures) {
    const Texture2D* alive = texture.get();
    if (!alive || alive->isRefused() || !counted.insert(alive).second || UsedByKept(*alive)) continue;
    const std::size_t now = alive->cpuBytes() + alive->gpuBytes();
    bytes += now > 0 ? now : DecodedBytes(*alive);
  }
  return bytes;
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
