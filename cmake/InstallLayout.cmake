# Where `cmake --install` puts the game under its prefix: the program in bin/, its resources in
# share/brovik/res/. The program finds them from its own folder through the relative path
# BROVIK_RESOURCES_FROM_PROGRAM, so an installed tree can be moved as a whole.
include(GNUInstallDirs)
foreach(dir CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix (the installed game is relocatable), got ${${dir}}")
  endif()
endforeach()
set(BROVIK_APP_ID com.quendal.brovik)
set(BROVIK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/brovik)
file(RELATIVE_PATH BROVIK_RESOURCES_FROM_PROGRAM /${CMAKE_INSTALL_BINDIR} /${BROVIK_INSTALL_DATADIR})
