/*
 * Registers a clip's fields and the check of its file name, which logs a bad name and changes
 * nothing.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/ContentRoot.h"

namespace tether {

void AudioClip::validate() const {
    // An empty name passes: such a clip is simply silent.
    if (!file.empty() && !isContentPath(file))
        Log::error("AudioClip.file: \"" + file +
                   "\" is not a file of the content folder (a relative path without \"..\")");
}

void AudioClip::reflect(TypeBuilder<AudioClip>& t) {
    t.field("file", &AudioClip::file)
        .field("length", &AudioClip::length)
        .validator(&AudioClip::validate);
}

} // namespace tether
