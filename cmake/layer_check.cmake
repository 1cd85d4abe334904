# tarvo_layer_check(library): links every object of the library, used or not, into an empty
# program with nothing but the libraries it declares. A call into a layer above it (or from a
# portable library into a Win32 one) is then an undefined reference and the build fails, even
# before any program calls the file that makes it.
function(tarvo_layer_check library)
  add_executable(${library}_layer_check ${PROJECT_SOURCE_DIR}/cmake/layer_check_main.cpp)
  target_link_libraries(${library}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
