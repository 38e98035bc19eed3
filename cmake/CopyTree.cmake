# cmake -DSOURCE=dir -DDESTINATION=dir -P CopyTree.cmake: copies a folder's files if the folder exists.
if(IS_DIRECTORY "${SOURCE}")
  file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}" PATTERN "CMakeLists.txt" EXCLUDE)
endif()
