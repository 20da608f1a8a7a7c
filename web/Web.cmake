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

# Assets and the font ride in the .data file at these paths. The font is cut down at build
# time to the characters the game draws (web/glyphs.py): a fraction of the whole font's bytes.
set(BV_ASSETS_DIR /assets)
set(bv_web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(bv_web_glyphs ${CMAKE_BINARY_DIR}/font/glyphs.txt)
set(bv_web_subset ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
find_program(BV_PYFTSUBSET pyftsubset REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(BV_PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# libc++ 13 has only <experimental/coroutine>: web/include maps it into std. Coroutine
# hand-offs compile to tail calls, so -mtail-call is needed (current browsers have it).
# Exceptions use WebAssembly's own handling: the JS-based kind sends every call that may throw
# through a JS wrapper, which costs code size and time on every such call (every browser with
# tail calls has it).
# No other call is made a tail call (-fno-optimize-sibling-calls; the coroutines' hand-offs
# still are): the WebAssembly backend of Emscripten 3.1.6 (LLVM 14) gets one wrong when it passes
# on a by-value struct argument of its own caller (a Color, a Vector2). The argument's copy is
# put in the caller's stack frame, which is released before the jump, so the callee's frame
# overwrites it: with the start-time code at -Os the home screen's icons, its glow and its
# backdrop were drawn in black.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-fwasm-exceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)
# The software frame's blending in WebAssembly SIMD, four pixels an instruction (every
# browser with tail calls has it).
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/render/SoftwareBlend.cpp PROPERTIES
  COMPILE_OPTIONS -msimd128)

# The site: brickvolley.js, .wasm and .data, beside which web/site.cjs puts the page.
set(BV_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the browser build puts the site")
function(bv_web_site target)
  file(GLOB assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BV_WEB_SITE}
    LINK_DEPENDS "${assets};${bv_web_subset}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sMINIFY_HTML=0
    # The context enables only the few extensions SDL's renderer uses, not every one the
    # browser has (asking for each costs a slow phone a tenth of a second at start).
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # SDL 2.26's audio resumes the context at the first touch through these.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${bv_web_subset}@${bv_web_font}")
  file(GLOB_RECURSE game_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  add_custom_command(OUTPUT ${bv_web_subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
    COMMAND ${BV_PYTHON3} ${CMAKE_SOURCE_DIR}/web/glyphs.py ${CMAKE_SOURCE_DIR}/src ${bv_web_glyphs}
    COMMAND ${BV_PYFTSUBSET} ${bv_web_font} --text-file=${bv_web_glyphs} --output-file=${bv_web_subset}
      --layout-features= --drop-tables+=FFTM
    DEPENDS ${CMAKE_SOURCE_DIR}/web/glyphs.py ${bv_web_font} ${game_srcs}
    COMMENT "Cutting the font down to the game's characters")
  add_custom_target(bv_web_font DEPENDS ${bv_web_subset})
  add_dependencies(${target} bv_web_font)
  # The page's probes: an object library, so their exported functions are linked though
  # nothing in the game calls them.
  file(GLOB browser_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/browser/*.cpp)
  add_library(bv_browser OBJECT ${browser_srcs})
  target_link_libraries(bv_browser PUBLIC bv_platform)
  target_link_libraries(${target} PRIVATE bv_browser)
  # What runs at start or now and then (scenes, screens, services, the store, the art) is
  # compiled for size: bytes are what a first visit waits for. What works every frame for
  # every ball (the engine's core, physics, drawing, the UI, the board) keeps -O3.
  foreach(lib bv_app bv_scenes bv_screens bv_services bv_ads bv_store bv_art bv_audio bv_input bv_host bv_pstore
      bv_pservices bv_browser)
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${lib} PRIVATE $<$<CONFIG:Release>:-Os>)
    endif()
  endforeach()
  # The page itself (web/index.html, page.js, page.css), the icons, the manifest, the service
  # worker and the compressed copies are written by web/site.cjs (./run web), after the link.
endfunction()
