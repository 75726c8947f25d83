# The one build policy of the project: selrect::options. Every target that
# compiles code links it (PRIVATE), the top-level project and the stand-alone
# fuzz project alike; selrect_check_build_policy() holds them to that.
include_guard(GLOBAL)
get_filename_component(selrectRoot "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Nothing here sets a variable or a flag for the whole build: everything is a
# usage requirement of selrect_options, so it reaches exactly the targets
# that link it.

option(SELRECT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SELRECT_WERROR "Treat compiler warnings as errors (CI turns it on)" OFF)

add_library(selrect_options INTERFACE)
add_library(selrect::options ALIAS selrect_options)
target_compile_features(selrect_options INTERFACE cxx_std_20)

# Visible texts depend on every rounding of the 80-bit arithmetic: no fused
# multiply-add contraction, no fast-math reassociation.
target_compile_options(selrect_options INTERFACE
  "$<$<CXX_COMPILER_ID:GNU,Clang>:-ffp-contract=off;-fno-fast-math;-Wall;-Wextra>"
  "$<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<BOOL:${SELRECT_WERROR}>>:-Werror>")

if(SELRECT_SANITIZE)
  target_compile_options(selrect_options INTERFACE
    "$<$<CXX_COMPILER_ID:GNU,Clang>:-fsanitize=address,undefined;-fno-sanitize-recover=undefined;-fno-omit-frame-pointer>")
  target_link_options(selrect_options INTERFACE
    "$<$<CXX_COMPILER_ID:GNU,Clang>:-fsanitize=address,undefined>")
endif()

# Fails the configure naming any target under `dir` that compiles code
# without linking selrect::options: a target that forgets it would quietly
# build with other arithmetic and without the warnings. Every target that
# passes compiles standard C++, not the GNU dialect: CXX_EXTENSIONS is a
# property of each target and does not travel with a link.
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
      set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    # Code of others built alongside (GoogleTest from its sources) keeps its own flags.
    cmake_path(IS_PREFIX selrectRoot "${subdirectory}" ours)
    if(NOT ours)
      continue()
    endif()
    selrect_check_build_policy(${subdirectory})
  endforeach()
endfunction()
