quill_portable(${CMAKE_CURRENT_LIST_DIR}/CompareDigest.cpp)
quill_win32(${CMAKE_CURRENT_LIST_DIR}/Compare.cpp)

if(WIN32)
  # The linker drops resource objects found in a static library (nothing
  # refers to them), so every program that links qwin gets the verdict icons
  # as an object of its own.
  add_library(quill_verdict_icons OBJECT ${CMAKE_CURRENT_LIST_DIR}/verdict_icons.rc)
  target_include_directories(quill_verdict_icons PRIVATE ${CMAKE_SOURCE_DIR}/assets/icons/verdict)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
                 target_sources qwin INTERFACE $<TARGET_OBJECTS:quill_verdict_icons>)
endif()
