# The one build policy of the project: selrect::options. Every target that
# compiles code links it (PRIVATE), the top-level project and the stand-alone
# fuzz project alike; selrect_check_build_policy() holds them to that.
include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(SELRECT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SELRECT_WERROR "Treat compiler warnings as errors (CI turns it on)" OFF)

add_library(selrect_options INTERFACE)
add_library(selrect::options ALIAS selrect_options)
target_compile_features(selrect_options INTERFACE cxx_std_20)

# Visible texts depend on every rounding of the 80-bit arithmetic: no fused
# multiply-add contraction, no fast-math reassociation.
target_compile_options(selrect_options INTERFACE -ffp-contract=off -fno-fast-math)

target_compile_options(selrect_options INTERFACE -Wall -Wextra)
if(SELRECT_WERROR)
  target_compile_options(selrect_options INTERFACE -Werror)
endif()

if(SELRECT_SANITIZE)
  target_compile_options(selrect_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(selrect_options INTERFACE -fsanitize=address,undefined)
endif()

# Fails the configure naming any target under `dir` that compiles code
# without linking selrect::options: a target that forgets it would quietly
# build with other arithmetic and without the warnings.
function(selrect_check_build_policy dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT "${libraries}" MATCHES "(^|;)selrect(::|_)options(;|$)")
        message(FATAL_ERROR
          "${target} (${dir}) does not link selrect::options, the project's build policy: "
          "add `target_link_libraries(${target} PRIVATE selrect::options)`")
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    selrect_check_build_policy(${subdirectory})
  endforeach()
endfunction()
