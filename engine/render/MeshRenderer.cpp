/*
 * Adds the renderer to its world's draw list when enabled and removes it when disabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderScene.h"

namespace engine {

void MeshRenderer::OnEnable() { RenderScene::Of(world()).renderers.push_back(this); }
void MeshRenderer::OnDisable() { RenderScene::Remove(RenderScene::Of(world()).renderers, this); }

}  // namespace engine
