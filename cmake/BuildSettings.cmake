# Build settings of the publisher's ad account. They are chosen per build
# (`-DTETHER_SDK_KEY=...` or a settings file) and checked here for their form;
# the key reaches the code through a generated source file, never a literal.
set(TETHER_SETTINGS_FILE "" CACHE FILEPATH "Optional CMake script that sets the TETHER_* ad settings")
if(TETHER_SETTINGS_FILE)
  include(${TETHER_SETTINGS_FILE})
endif()

add_library(tether_build_settings INTERFACE)
