# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The load tools' event loop, a library of its own: the failover tool and the dispatcher's
# suite (tests/server) build it too when the benchmarks are off.
if(NOT TARGET amarel_epoll_dispatcher)
  add_library(amarel_epoll_dispatcher STATIC ${CMAKE_CURRENT_LIST_DIR}/EpollEventDispatcher.cpp
                                             ${CMAKE_CURRENT_LIST_DIR}/EpollEventDispatcher.h)
  target_include_directories(amarel_epoll_dispatcher PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(amarel_epoll_dispatcher PUBLIC Qt6::Core)
endif()
