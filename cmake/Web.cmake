# The browser build, configured with emcmake (scripts/setup.sh web): the engine, the game, the room
# client without its TCP side, the simulated ad SDKs, the SDL backend's drawing, input and sound, the
# browser backend and the page. SDL2 and its libraries are WebAssembly builds of Debian's sources
# (scripts/web/build-sdl.sh); the pictures and sounds come from a desktop build's assetgen.
set(TRICKFOUR_WEB_DEPS "" CACHE PATH "Prefix of SDL2 and its libraries built for the browser")
set(TRICKFOUR_WEB_ASSETS "" CACHE PATH "Folder of the generated pictures and sounds (a desktop build's assets)")
set(TRICKFOUR_WEB_HEADERS "" CACHE PATH "Folder with the header-only libraries (spdlog, fmt, nlohmann) for the browser build")
set(TRICKFOUR_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
foreach(var TRICKFOUR_WEB_DEPS TRICKFOUR_WEB_ASSETS TRICKFOUR_WEB_HEADERS)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} must name a folder (scripts/setup.sh web sets it)")
  endif()
endforeach()

add_library(trickfour_web_settings INTERFACE)
target_include_directories(trickfour_web_settings INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/backends/web/compat)
target_include_directories(trickfour_web_settings SYSTEM INTERFACE ${TRICKFOUR_WEB_DEPS}/include
  ${TRICKFOUR_WEB_DEPS}/include/SDL2 ${TRICKFOUR_WEB_HEADERS})
# spdlog and fmt as headers only; exceptions for the settings readers and the codec; tail calls for
# the coroutines' symmetric transfer.
target_compile_definitions(trickfour_web_settings INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
target_compile_options(trickfour_web_settings INTERFACE -fexceptions -mtail-call
  "SHELL:-include ${PROJECT_SOURCE_DIR}/backends/web/compat/missing_std.h"
  -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -Wno-dollar-in-identifier-extension)
target_link_options(trickfour_web_settings INTERFACE -fexceptions -mtail-call)

file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*.cpp)
file(GLOB_RECURSE WEB_ADSDK_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/adsdk/*.cpp)
file(GLOB WEB_PROTOCOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/net/protocol/*.cpp)
file(GLOB WEB_SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/backends/sdl/*.cpp)
# The desktop's window, renderer probe (X11) and wake-up event stay on the desktop.
list(REMOVE_ITEM WEB_SDL_SOURCES ${PROJECT_SOURCE_DIR}/backends/sdl/sdl_backend.cpp
  ${PROJECT_SOURCE_DIR}/backends/sdl/renderer_choice.cpp ${PROJECT_SOURCE_DIR}/backends/sdl/sdl_platform.cpp
  ${PROJECT_SOURCE_DIR}/backends/sdl/wake_event.cpp)
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/backends/web/*.cpp)
set(WEB_CLIENT_SOURCES ${PROJECT_SOURCE_DIR}/net/client/basic_room_client.cpp
  ${PROJECT_SOURCE_DIR}/net/client/local_hub.cpp)
if(EXISTS ${PROJECT_SOURCE_DIR}/net/client/web_socket_transport.cpp)
  list(APPEND WEB_CLIENT_SOURCES ${PROJECT_SOURCE_DIR}/net/client/web_socket_transport.cpp)
endif()

# The match's course in the log, as the desktop game writes it (the browser test reads it).
# With the simulator's device trace, for the test of a browser among simulator devices.
set(WEB_APP_SOURCES ${PROJECT_SOURCE_DIR}/apps/trickfour-web/main.cpp ${PROJECT_SOURCE_DIR}/apps/trickfour-web/page_trace.cpp
  ${PROJECT_SOURCE_DIR}/apps/trickfour/match_log.cpp ${PROJECT_SOURCE_DIR}/apps/trickfour/scene_joiner.cpp
  ${PROJECT_SOURCE_DIR}/apps/trickfour-sim/trace_writer.cpp)
add_executable(trickfour-web ${WEB_APP_SOURCES} ${WEB_ENGINE_SOURCES}
  ${WEB_GAME_SOURCES} ${WEB_ADSDK_SOURCES} ${WEB_PROTOCOL_SOURCES} ${WEB_CLIENT_SOURCES} ${WEB_SDL_SOURCES}
  ${WEB_BACKEND_SOURCES})
set_target_properties(trickfour-web PROPERTIES OUTPUT_NAME trickfour SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
# The About screen shows the version, as in the desktop build (game/CMakeLists.txt).
target_compile_definitions(trickfour-web PRIVATE TRICKFOUR_VERSION="${PROJECT_VERSION}")
target_link_libraries(trickfour-web PRIVATE trickfour_web_settings
  # By path: -lSDL2 would pull in emscripten's own port, which cannot be fetched here.
  ${TRICKFOUR_WEB_DEPS}/lib/libSDL2_ttf.a ${TRICKFOUR_WEB_DEPS}/lib/libfreetype.a
  ${TRICKFOUR_WEB_DEPS}/lib/libSDL2_image.a ${TRICKFOUR_WEB_DEPS}/lib/libSDL2_mixer.a
  ${TRICKFOUR_WEB_DEPS}/lib/libSDL2.a)
# The pictures, sounds and fonts go into trickfour.data, loaded before main().
file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(WEB_FONTS_STAGE ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${WEB_FONTS_STAGE})
file(COPY ${TRICKFOUR_WEB_FONTS}/DejaVuSans.ttf ${TRICKFOUR_WEB_FONTS}/DejaVuSans-Bold.ttf DESTINATION ${WEB_FONTS_STAGE})
target_link_options(trickfour-web PRIVATE -O2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -lidbfs.js -lwebsocket.js -sFORCE_FILESYSTEM=1 "SHELL:-sEXPORTED_RUNTIME_METHODS=['ccall']"
  # SDL's sound needs these two from emscripten's library (a file: the names begin with "$").
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
  "SHELL:--preload-file ${TRICKFOUR_WEB_ASSETS}@/assets" "SHELL:--preload-file ${WEB_FONTS_STAGE}@/assets/fonts"
  "SHELL:--exclude-file ${TRICKFOUR_WEB_ASSETS}/CMakeFiles" "SHELL:--exclude-file ${TRICKFOUR_WEB_ASSETS}/*.cmake")
# New pictures or sounds (a new manifest) pack the data again.
set_property(TARGET trickfour-web APPEND PROPERTY LINK_DEPENDS ${TRICKFOUR_WEB_ASSETS}/manifest.txt)
add_custom_command(TARGET trickfour-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/apps/trickfour-web/index.html ${CMAKE_BINARY_DIR}/page/index.html)
