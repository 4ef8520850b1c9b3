#pragma once

#include <memory>
#include <optional>

#include "media/scene/OfflineAmbient.h"
#include "media/scene/SceneCompositor.h"
#include "media/scene/SceneLayers.h"
#include "model/project/recording/ProjectMeta.h"

namespace mirovan {

// What cached layers were built for: the look (its shadow and wallpaper blur zeroed,
// since those apply when composing), the canvas aspect and the output size.
struct SceneLayerKey {
    Appearance look;
    CanvasAspect aspect = CanvasAspect::free;
    PixelDimensions size;

    friend bool operator==(const SceneLayerKey&, const SceneLayerKey&) = default;
};

// One editor's last scene layers, so that a renderer made for a changed edit reuses
// them. Used from the thread that makes renderers.
class SceneLayerCache {
public:
    struct Entry {
        SceneLayers layers;
        RecordingScene scene;
        ResolvedFrame frame;
    };

    const std::shared_ptr<SceneCompositor>& compositor() const { return m_compositor; }

    // The stored layers for `key`, or with `allowingOtherLook` those of another look of
    // the same aspect and size.
    std::optional<Entry> cachedLayers(const SceneLayerKey& key, bool allowingOtherLook) const;
    const SceneLayers* previousLayers() const { return m_entry ? &m_entry->layers : nullptr; }
    void store(const SceneLayerKey& key, Entry entry);
    // The ambient sampler for `look`: nothing unless its background is ambient; the
    // stored one while the ambient style, intensity and base colour stay, else a new one.
    std::shared_ptr<OfflineAmbient> offlineAmbient(const Appearance& look);

private:
    std::shared_ptr<SceneCompositor> m_compositor = std::make_shared<SceneCompositor>();
    std::optional<SceneLayerKey> m_key;
    std::optional<Entry> m_entry;
    std::shared_ptr<OfflineAmbient> m_ambient;
};

}  // namespace mirovan
