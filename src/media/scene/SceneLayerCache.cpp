/*
 * Holds one set of layers with the key they were stored under, and an ambient sampler whose reuse
 * is decided apart from that key.
 */
#include "media/scene/SceneLayerCache.h"

namespace mirovan {

std::optional<SceneLayerCache::Entry> SceneLayerCache::cachedLayers(const SceneLayerKey& key,
                                                                    bool allowingOtherLook) const {
    if (!m_key || !m_entry)
        return std::nullopt;
    if (*m_key == key || (allowingOtherLook && m_key->aspect == key.aspect && m_key->size == key.size))
        return m_entry;
    return std::nullopt;
}

std::shared_ptr<OfflineAmbient> SceneLayerCache::offlineAmbient(const Appearance& look) {
    if (look.backgroundKind != BackgroundKind::ambient)
        return nullptr;
    // Compared with the look the sampler was made from; changes to other fields keep it, old look
    // included.
    const bool same = m_ambient && m_ambient->look().ambientStyle == look.ambientStyle &&
                      m_ambient->look().ambientIntensity == look.ambientIntensity &&
                      m_ambient->look().ambientBase == look.ambientBase;
    if (!same)
        m_ambient = std::make_shared<OfflineAmbient>(look);
    return m_ambient;
}

void SceneLayerCache::store(const SceneLayerKey& key, Entry entry) {
    // The single entry is overwritten, so layers seen through an earlier previousLayers() change
    // here.
    m_key = key;
    m_entry = std::move(entry);
}

}  // namespace mirovan
