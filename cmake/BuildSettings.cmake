# Build settings of the publisher's ad account. They are chosen per build
# (`-DTETHER_SDK_KEY=...` or a settings file) and checked here for their form;
# they reach the code through a generated source file, never a literal. The
# defaults are placeholders of the right form that belong to no account.
set(TETHER_SETTINGS_FILE "" CACHE FILEPATH "Optional CMake script that sets the TETHER_* ad settings")
if(TETHER_SETTINGS_FILE)
  include(${TETHER_SETTINGS_FILE})
endif()

set(TETHER_SDK_KEY
  "TetherPlaceholderSdkKey-not-a-real-account_TetherPlaceholderSdkKey-not-a-real-account_"
  CACHE STRING "Ad SDK key: 86 letters, digits, '-' or '_'")
set(TETHER_APP_OPEN_AD_UNIT_ID "0000000000000a01" CACHE STRING "App-open ad unit (16 lower-case hex digits)")
set(TETHER_INTERSTITIAL_AD_UNIT_ID "0000000000000a02" CACHE STRING "Interstitial ad unit")
set(TETHER_REWARDED_AD_UNIT_ID "0000000000000a03" CACHE STRING "Rewarded ad unit")
set(TETHER_REWARDED_INTERSTITIAL_AD_UNIT_ID "0000000000000a04" CACHE STRING "Rewarded interstitial ad unit")
set(TETHER_BANNER_AD_UNIT_ID "0000000000000a05" CACHE STRING "Banner ad unit")
set(TETHER_MREC_AD_UNIT_ID "0000000000000a06" CACHE STRING "Medium-rectangle ad unit")

# The key is a secret of the account: messages name the setting, never its value.
string(LENGTH "${TETHER_SDK_KEY}" _tether_key_length)
if(NOT _tether_key_length EQUAL 86 OR NOT TETHER_SDK_KEY MATCHES "^[A-Za-z0-9_-]+$")
  message(FATAL_ERROR "TETHER_SDK_KEY must be 86 characters of letters, digits, '-' and '_'")
endif()

set(_tether_units
  TETHER_APP_OPEN_AD_UNIT_ID TETHER_INTERSTITIAL_AD_UNIT_ID TETHER_REWARDED_AD_UNIT_ID
  TETHER_REWARDED_INTERSTITIAL_AD_UNIT_ID TETHER_BANNER_AD_UNIT_ID TETHER_MREC_AD_UNIT_ID)
set(_tether_seen "")
foreach(_unit ${_tether_units})
  set(_value "${${_unit}}")
  string(LENGTH "${_value}" _length)
  if(NOT _length EQUAL 16 OR NOT _value MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "${_unit} must be an ad unit identifier: 16 lower-case hexadecimal digits")
  endif()
  foreach(_other ${_tether_seen})
    if("${_value}" STREQUAL "${${_other}}")
      message(FATAL_ERROR "${_unit} and ${_other} name the same ad unit; every ad unit must differ")
    endif()
  endforeach()
  list(APPEND _tether_seen ${_unit})
endforeach()

set(_tether_generated "${CMAKE_BINARY_DIR}/generated/AdBuildSettings.cpp")
configure_file("${CMAKE_CURRENT_LIST_DIR}/AdBuildSettings.cpp.in" "${_tether_generated}" @ONLY)
add_library(tether_build_settings STATIC "${_tether_generated}")
target_include_directories(tether_build_settings PRIVATE "${CMAKE_SOURCE_DIR}/src")
