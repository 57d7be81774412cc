# Run by CPack on its staging tree before it packs it: the manual page and
# the changelog become .gz files, as Debian's policy asks (gzip -9n: no name
# or time stamp in the file, so the package is reproducible).
file(GLOB_RECURSE uncompressed
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man1/vp.1
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/vantplot/changelog)
if(NOT uncompressed)
  message(FATAL_ERROR "compress-docs: no manual page or changelog under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(file ${uncompressed})
  execute_process(COMMAND gzip -9n ${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "compress-docs: gzip ${file} failed")
  endif()
endforeach()
