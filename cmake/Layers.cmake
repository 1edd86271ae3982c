# Include paths that show each library only the layers it may include (cmake/layers.txt).
# A library of a layer gets a folder of its own in the build tree holding links to its layer and
# to every layer it may include, directly or through the headers of those; that folder is its
# only include path. So `#include "engine/scene/Node.h"` in rules/ does not compile. The layer
# check (tools/layercheck, run by ctest) reads the same table and names every offending line;
# it also covers what an include path cannot, such as rules/ naming engine/math, which the
# string conversion headers bring along.

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt brovik_layer_rows REGEX "^[^# \t]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set(brovik_layer_folders)
foreach(row IN LISTS brovik_layer_rows)
  string(REGEX REPLACE "#.*" "" row "${row}")
  string(STRIP "${row}" row)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields folder)
  list(APPEND brovik_layer_folders ${folder})
  set(brovik_layer_allows_${folder} ${fields})
endforeach()

# The folders a layer's files see: its own and, transitively, what each of them may include.
function(brovik_layer_closure out folder)
  set(seen)
  set(pending ${folder})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    if(NOT current IN_LIST brovik_layer_folders)
      message(FATAL_ERROR "cmake/layers.txt has no row for ${current}")
    endif()
    list(APPEND seen ${current})
    list(APPEND pending ${brovik_layer_allows_${current}})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# brovik_layer_includes(<target> <PUBLIC|INTERFACE> <folder>): the target's include path is
# the view of <folder>'s layer.
function(brovik_layer_includes target scope folder)
  brovik_layer_closure(visible ${folder})
  string(REPLACE "/" "-" view_name ${folder})
  set(view ${CMAKE_BINARY_DIR}/layers/${view_name})
  file(REMOVE_RECURSE ${view})
  foreach(shown IN LISTS visible)
    # A folder inside another shown folder comes with it.
    set(covered FALSE)
    foreach(other IN LISTS visible)
      string(FIND "${shown}" "${other}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      get_filename_component(parent ${view}/${shown} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${shown} ${view}/${shown} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()
