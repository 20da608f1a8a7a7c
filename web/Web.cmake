# The browser build (./run web): Emscripten, with the libraries web/deps.sh built from
# Debian's sources into build-web/deps. Included by CMakeLists.txt when EMSCRIPTEN is set.

# Static SDL builds export only their -static targets; the game links the plain names.
foreach(lib SDL2 SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
# No PNG writer in the browser: the page itself is what gets captured.
add_library(SDL2_image::SDL2_image INTERFACE IMPORTED)

# Assets and the font ride in the .data file at these paths.
set(BV_ASSETS_DIR /assets)
set(bv_web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# libc++ 13 has only <experimental/coroutine>: web/include maps it into std. Coroutine
# hand-offs compile to tail calls, so -mtail-call is needed (current browsers have it).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The site: brickvolley.js, .wasm and .data beside our own page (index.html, page.js, page.css).
set(BV_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the browser build puts the site")
function(bv_web_site target)
  file(GLOB assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BV_WEB_SITE}
    LINK_DEPENDS "${assets};${bv_web_font}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sMINIFY_HTML=0
    # SDL 2.26's audio resumes the context at the first touch through these.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${bv_web_font}@${bv_web_font}")
  # The page's probes: an object library, so their exported functions are linked though
  # nothing in the game calls them.
  file(GLOB browser_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/browser/*.cpp)
  add_library(bv_browser OBJECT ${browser_srcs})
  target_link_libraries(bv_browser PUBLIC bv_platform)
  target_link_libraries(${target} PRIVATE bv_browser)
  set(page "")
  foreach(f index.html page.js page.css)
    add_custom_command(OUTPUT ${BV_WEB_SITE}/${f} DEPENDS ${CMAKE_SOURCE_DIR}/web/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${BV_WEB_SITE}/${f})
    list(APPEND page ${BV_WEB_SITE}/${f})
  endforeach()
  add_custom_target(bv_web_page ALL DEPENDS ${page})
endfunction()
