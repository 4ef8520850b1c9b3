#include "model/phone/AppLanguage.h"

#include "platform/core/TextScanning.h"

namespace mirovan {

const std::vector<AppLanguage>& AppLanguage::all() {
    static const std::vector<AppLanguage> languages{
        {"en-US", "English"},
        {"uk-UA", "Українська"},
        {"de-DE", "Deutsch"},
        {"es-ES", "Español"},
        {"fr-FR", "Français"},
        {"it-IT", "Italiano"},
        {"pt-BR", "Português (Brasil)"},
        {"pl-PL", "Polski"},
        {"tr-TR", "Türkçe"},
        {"ja-JP", "日本語"},
        {"ko-KR", "한국어"},
        {"zh-CN", "中文（简体）"},
        {"ar", "العربية"},
        {"hi-IN", "हिन्दी"},
    };
    return languages;
}

AppLanguage AppLanguage::lookup(std::string_view tag) {
    if (tag.empty())
        return {"", "System"};
    const std::string wanted = asciiLowerCased(tag);
    for (const auto& language : all())
        if (asciiLowerCased(language.tag) == wanted)
            return language;
    return {std::string(tag), std::string(tag)};
}

}  // namespace mirovan
