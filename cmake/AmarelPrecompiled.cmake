# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# One precompiled header (cmake/Precompiled.h) compiled once and reused by every C++ target of
# the build: with the sanitizers on, parsing Qt's headers was most of each file's compile time.
# Every target is built with the same flags (Qt asks for -fPIC everywhere); GCC checks that the
# header still fits each file and parses the headers as usual where it does not.
function(amarel_precompile_everything)
  add_library(amarel_precompiled STATIC ${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp)
  target_link_libraries(amarel_precompiled PRIVATE Qt6::Core)
  target_precompile_headers(amarel_precompiled PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(target STREQUAL amarel_precompiled OR NOT type MATCHES
                                                  "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      if(sources MATCHES "\\.(cpp|cc|cxx)(;|$)")
        target_precompile_headers(${target} REUSE_FROM amarel_precompiled)
      endif()
    endforeach()
  endwhile()
endfunction()
