#include "platform/audio/AudioClip.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void AudioClip::reflect(TypeBuilder<AudioClip>& t) {
    t.field("length", &AudioClip::length);
}

} // namespace tether
