# JNI: the JDK for the engine's JNI support, the game as the library the app loads
# (libbrovik.so), the Java test class and the test programs that run a real JVM.

# Debian's default JDK. Other JDKs may be installed beside it, so the search is pinned here.
set(JAVA_HOME /usr/lib/jvm/default-java CACHE PATH "JDK for the JNI headers, javac and the test JVM")
include(GoogleTest)

# A cross build has no JVM of its architecture to run: it builds the game against the JDK's
# headers (jni.h and linux/jni_md.h are the same for every Linux architecture) and tests the
# JNI support against a stub VM only (tests/jnistub, which every build runs).
if(CMAKE_CROSSCOMPILING)
  set(brovik_jvm_tests_default OFF)
else()
  set(brovik_jvm_tests_default ON)
endif()
option(BROVIK_JVM_TESTS "Test the JNI bridge in a real JVM" ${brovik_jvm_tests_default})
if(BROVIK_JVM_TESTS)
  find_package(JNI REQUIRED COMPONENTS JVM)
  find_package(Java REQUIRED COMPONENTS Development)
  include(UseJava)
elseif(ANDROID)
  set(JNI_INCLUDE_DIRS) # the NDK's sysroot has jni.h
else()
  find_path(BROVIK_JNI_INCLUDE_DIR jni.h PATHS ${JAVA_HOME}/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(JNI_INCLUDE_DIRS ${BROVIK_JNI_INCLUDE_DIR} ${BROVIK_JNI_INCLUDE_DIR}/linux)
endif()

# The engine's JNI support needs only the headers. libjvm is never linked into the game: on
# Android the VM loads the game, not the other way round. Only the test programs link it.
target_include_directories(brovik_engine SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})

# The whole game as one shared library with its start hook. The static libraries go in whole,
# since nothing inside the library references the start hook; only JNI_OnLoad is exported.
# The target is not named "brovik", which is the desktop program.
set(brovik_game_archives)
foreach(lib brovik_app brovik_screens brovik_services brovik_engine brovik_engine_storage
            brovik_rules brovik_util)
  if(TARGET ${lib})
    get_target_property(lib_type ${lib} TYPE)
    if(lib_type STREQUAL "STATIC_LIBRARY")
      set_property(TARGET ${lib} PROPERTY POSITION_INDEPENDENT_CODE ON)
      list(APPEND brovik_game_archives ${lib})
    endif()
  endif()
endforeach()

set(brovik_exports ${CMAKE_CURRENT_BINARY_DIR}/libbrovik.map)
file(WRITE ${brovik_exports} "{\n  global: JNI_OnLoad;\n  local: *;\n};\n")
# CMake wants a source of the library's own; all the code comes from the archives.
set(brovik_library_unit ${CMAKE_CURRENT_BINARY_DIR}/brovik_library.cpp)
file(WRITE ${brovik_library_unit} "// libbrovik.so is made of whole static libraries.\n")
add_library(brovik_library SHARED ${brovik_library_unit})
set_target_properties(brovik_library PROPERTIES OUTPUT_NAME brovik LINK_DEPENDS ${brovik_exports})
target_link_libraries(brovik_library PRIVATE ${brovik_game_archives})
# The override reaches the archives also where they come in as another's dependency.
list(JOIN brovik_game_archives "," brovik_game_archive_list)
set_property(TARGET brovik_library PROPERTY
  LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${brovik_game_archive_list}")
target_link_options(brovik_library PRIVATE -Wl,--version-script=${brovik_exports})
# Every symbol must resolve at link time, except under clang's sanitizers: clang links their
# run-time into the program only, and the library finds it there when it is loaded.
if(NOT (BROVIK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  target_link_options(brovik_library PRIVATE -Wl,--no-undefined)
endif()

# The JNI support, the bridge and the game library against the stub VM of tests/jnistub. Every
# build runs these, cross builds too, where no JVM of the target runs.
set(brovik_jnistub_dir ${PROJECT_SOURCE_DIR}/tests/jnistub)
add_library(brovik_jni_stub STATIC ${brovik_jnistub_dir}/support/StubJavaVm.cpp)
target_include_directories(brovik_jni_stub PUBLIC ${brovik_jnistub_dir} PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(brovik_jni_stub SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
brovik_warnings(brovik_jni_stub)

# brovik_jnistub_test(<name> <folder under tests/jnistub> [<library>...])
function(brovik_jnistub_test name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${brovik_jnistub_dir}/${folder}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} brovik_jni_stub brovik_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  brovik_warnings(${name})
  brovik_add_gtests(${name})
endfunction()

brovik_jnistub_test(brovik_jnistub_tests platform brovik_services)
brovik_jnistub_test(brovik_library_stub_tests library ${CMAKE_DL_LIBS})
add_dependencies(brovik_library_stub_tests brovik_library)
target_compile_definitions(brovik_library_stub_tests PRIVATE
  BROVIK_GAME_LIBRARY="$<TARGET_FILE:brovik_library>")
add_test(NAME LibraryExportsOnlyJniOnLoad
  COMMAND bash ${brovik_jnistub_dir}/library/check_exports.sh ${CMAKE_NM}
          $<TARGET_FILE:brovik_library>)

if(NOT BROVIK_JVM_TESTS)
  return()
endif()
add_subdirectory(java)

# Test programs that create a JVM (once per process) with -Xcheck:jni. ASan's leak check
# counts the JVM's own allocations, and the JVM handles SIGSEGV itself (null checks,
# safepoints), so ASan must leave that signal alone.
set(brovik_jvm_test_env "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
set(brovik_jvm_test_dir ${PROJECT_SOURCE_DIR}/tests/jvm)
file(GLOB brovik_jvm_support_sources CONFIGURE_DEPENDS ${brovik_jvm_test_dir}/support/*.cpp)

# brovik_jvm_test(<name> <folder under tests/jvm> CLASS_PATH <path> [LIBRARIES <lib>...])
function(brovik_jvm_test name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "CLASS_PATH" "LIBRARIES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${brovik_jvm_test_dir}/${folder}/*.cpp)
  add_executable(${name} ${sources} ${brovik_jvm_support_sources})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} JNI::JVM JNI::JNI GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${brovik_jvm_test_dir})
  target_compile_definitions(${name} PRIVATE
    BROVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BROVIK_JVM_CLASS_PATH="${arg_CLASS_PATH}")
  brovik_warnings(${name})
  brovik_add_gtests(${name} ENVIRONMENT ${brovik_jvm_test_env})
endfunction()

# The bridge against the Java test class.
brovik_jvm_test(brovik_jni_tests bridge
  CLASS_PATH "$<TARGET_PROPERTY:brovik_java_test_classes,JAR_FILE>"
  LIBRARIES brovik_app brovik_services)
add_dependencies(brovik_jni_tests brovik_java_test_classes)

# The bridge when the app has no utility class: a class path without it.
set(brovik_empty_class_path ${CMAKE_CURRENT_BINARY_DIR}/jvm-empty-class-path)
file(MAKE_DIRECTORY ${brovik_empty_class_path})
brovik_jvm_test(brovik_jni_missing_class_tests missing_class
  CLASS_PATH "${brovik_empty_class_path}"
  LIBRARIES brovik_app brovik_services)

# libbrovik.so loaded into a JVM as the app loads it. This program links none of the game, so
# the library's copy is the only one in the process.
brovik_jvm_test(brovik_library_load_tests library_load CLASS_PATH "${brovik_empty_class_path}")
add_dependencies(brovik_library_load_tests brovik_library)
target_compile_definitions(brovik_library_load_tests PRIVATE
  BROVIK_GAME_LIBRARY="$<TARGET_FILE:brovik_library>")
