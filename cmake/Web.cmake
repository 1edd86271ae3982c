# The web build (emscripten): the libraries come from scripts/web (built from Debian's source
# packages into BROVIK_WEB_DEPS) and are linked as files by full path, never as emscripten's
# ports, which would be downloaded. They get the names the native build's find_package gives.
set(BROVIK_WEB_DEPS "" CACHE PATH "The libraries built by scripts/web (include/, lib/)")
if(NOT EXISTS "${BROVIK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "BROVIK_WEB_DEPS does not hold the web libraries; build with scripts/web")
endif()

# The game catches exceptions from readers of outside data: exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# emcc puts its own SDL 1 headers on the include path unless told there is no SDL port.
add_compile_options(-sUSE_SDL=0)

set(_web_include "${BROVIK_WEB_DEPS}/include")
set(_web_lib "${BROVIK_WEB_DEPS}/lib")
set(_web_packages "${CMAKE_BINARY_DIR}/web-packages")

# NAME TARGET LIBRARY [INCLUDE-SUBDIR] [DEPENDS...]: an imported static library, and a package
# configuration under NAME that find_package(NAME) finds without searching.
function(brovik_web_package name target library subdir)
  if(NOT TARGET ${target})
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
      IMPORTED_LOCATION "${_web_lib}/${library}"
      INTERFACE_INCLUDE_DIRECTORIES "${_web_include}${subdir}"
      INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
  file(WRITE "${_web_packages}/${name}/${name}Config.cmake"
       "# ${target}: made by cmake/Web.cmake\n")
  set(${name}_DIR "${_web_packages}/${name}" CACHE PATH "" FORCE)
endfunction()

brovik_web_package(SDL2 SDL2::SDL2 libSDL2.a /SDL2)
brovik_web_package(SDL2_image SDL2_image::SDL2_image libSDL2_image.a /SDL2 SDL2::SDL2)
brovik_web_package(SDL2_mixer SDL2_mixer::SDL2_mixer libSDL2_mixer.a /SDL2 SDL2::SDL2)
brovik_web_package(SDL2_ttf SDL2_ttf::SDL2_ttf libSDL2_ttf.a /SDL2
                   SDL2::SDL2 "${_web_lib}/libfreetype.a")
brovik_web_package(pugixml pugixml::pugixml libpugixml.a "")
brovik_web_package(SQLite3 SQLite::SQLite3 libsqlite3.a "")
brovik_web_package(ZLIB ZLIB::ZLIB libz.a "")
# Header-only; its headers were copied next to the libraries.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_web_include}")
endif()
file(WRITE "${_web_packages}/nlohmann_json/nlohmann_jsonConfig.cmake" "# made by cmake/Web.cmake\n")
set(nlohmann_json_DIR "${_web_packages}/nlohmann_json" CACHE PATH "" FORCE)
# SQLite3 and ZLIB are module packages: config mode finds the files above.
set(CMAKE_FIND_PACKAGE_PREFER_CONFIG ON)
