quill_portable(${CMAKE_CURRENT_LIST_DIR}/DigestProgress.cpp)
# The long digest: its entry, the worker threads, the window's loop meanwhile
# and the progress in the status bar.
quill_win32(${CMAKE_CURRENT_LIST_DIR}/LongDigest.cpp ${CMAKE_CURRENT_LIST_DIR}/LongDigestWorker.cpp
            ${CMAKE_CURRENT_LIST_DIR}/LongDigestLoop.cpp
            ${CMAKE_CURRENT_LIST_DIR}/LongDigestProgress.cpp)
