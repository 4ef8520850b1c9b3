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

void SceneLayerCache::store(const SceneLayerKey& key, Entry entry) {
    m_key = key;
    m_entry = std::move(entry);
}

}  // namespace mirovan
