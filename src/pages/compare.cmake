quill_portable(CompareDigest.cpp)
