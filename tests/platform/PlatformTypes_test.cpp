/*
 * Checks the global type registry for the names that scene data relies on. It registers the types,
 * then looks up each type and field in a table, and last a few methods of the sound source. A
 * missing name is reported together with its type.
 */
#include "platform/PlatformTypes.h"

#include <gtest/gtest.h>

#include "game/RegisterTypes.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {
namespace {

// The names designers write in scene data for the engine's widgets,
// renderers and sounds.
TEST(PlatformTypes, SceneVocabularyOfWidgetsRenderersAndAudio) {
    // Fills the registry first, since the lookups below would otherwise find nothing.
    registerAllTypes();
    // An empty field list, as for Sprite, checks just that the type exists.
    const std::pair<const char*, std::vector<const char*>> vocabulary[] = {
        {"MeshRenderer", {"shape", "color", "sharedMaterial", "materialColor"}},
        {"LineRenderer", {"positions", "width", "color", "positionCount"}},
        {"Camera", {"fieldOfView", "targetTexture", "isActive"}},
        {"AudioSource", {"clip", "loop", "playOnAwake", "isPlaying"}},
        {"Canvas", {"renderMode", "worldCamera", "scaleFactor"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts"}},
        {"Text", {"text", "fontSize", "color"}},
        {"Image", {"sprite", "fillAmount", "color"}},
        {"RawImage", {"texture"}},
        {"Button", {"interactable", "onClick"}},
        {"AudioClip", {"length"}},
        {"RenderTexture", {"width", "height"}},
        {"Sprite", {}},
        {"Material", {"color"}},
    };
    const TypeRegistry& r = TypeRegistry::global();
    for (const auto& [type, fields] : vocabulary) {
        const TypeInfo* t = r.find(type);
        // Fatal, because the field lookups below go through this pointer.
        ASSERT_NE(t, nullptr) << type;
        for (const char* f : fields)
            EXPECT_NE(t->findField(f), nullptr) << type << "." << f;
    }
    // The table has already proved that AudioSource is registered, so this lookup can be
    // dereferenced.
    for (const char* m : {"Play", "Stop", "PlayOneShot"})
        EXPECT_NE(r.find("AudioSource")->findMethod(m), nullptr) << m;
}

} // namespace
} // namespace tether
