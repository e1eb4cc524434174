# Shared helpers of the Quillsum build.
#
# Subsystem folders register sources; the libraries are made once all folders
# have been read:
#   qcore      portable core (both builds), optimised
#   qcore_san  portable core with ASan/UBSan (host build, for tests)
#   qcore_fuzz portable core instrumented for libFuzzer (host build, clang)
#   qwin       Win32 layer, framework and program units (Windows build)

set(QUILL_WARNINGS -Wall -Wextra -Wshadow -Werror)
set(QUILL_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# Code linked into the fuzz targets. Every sanitizer report must end the run:
# a report that lets the target carry on would pass unnoticed.
set(QUILL_FUZZ_CODE_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

function(quill_portable)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUILL_PORTABLE_SOURCES ${abs})
  endforeach()
endfunction()

function(quill_win32)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUILL_WIN32_SOURCES ${abs})
  endforeach()
endfunction()

# Compile options shared by every target of our own.
function(quill_target target)
  target_compile_options(${target} PRIVATE ${QUILL_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(WIN32)
    target_compile_definitions(${target} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                               _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800)
  endif()
endfunction()

function(quill_sanitize target)
  target_compile_options(${target} PRIVATE ${QUILL_SAN_FLAGS})
  target_link_options(${target} PRIVATE ${QUILL_SAN_FLAGS})
endfunction()

function(quill_make_libraries)
  get_property(portable GLOBAL PROPERTY QUILL_PORTABLE_SOURCES)
  get_property(win32 GLOBAL PROPERTY QUILL_WIN32_SOURCES)
  add_library(qcore STATIC ${portable})
  quill_target(qcore)
  target_compile_options(qcore PRIVATE -O2)
  if(WIN32)
    add_library(qwin STATIC ${win32})
    quill_target(qwin)
    target_link_libraries(qwin PUBLIC qcore comctl32 comdlg32 gdi32 user32 shell32 ole32
                          oleaut32 uuid version wininet shlwapi uxtheme)
  else()
    add_library(qcore_san STATIC ${portable})
    quill_target(qcore_san)
    quill_sanitize(qcore_san)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      add_library(qcore_fuzz STATIC ${portable})
      quill_target(qcore_fuzz)
      target_compile_options(qcore_fuzz PRIVATE ${QUILL_FUZZ_CODE_FLAGS})
    endif()
  endif()
endfunction()

# GoogleTest built from Debian's source package with the cross compiler.
function(quill_add_gtest_windows)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()

# Static runtime so the .exe runs alone.
function(quill_windows_exe target)
  quill_target(${target})
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()

# A Win32 test program: every .cpp of a folder, run under Wine by CTest.
function(quill_win_test name)
  add_executable(${name} ${ARGN})
  quill_windows_exe(${name})
  target_link_libraries(${name} PRIVATE qwin gtest gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/win/support)
  target_link_options(${name} PRIVATE -mconsole)
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-exec $<TARGET_FILE:${name}> --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QUILLSUM_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUILLSUM_BUILD_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 600)
endfunction()
