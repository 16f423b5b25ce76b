# With Ninja, CMake's moc step reruns only when a file it already read changes, so a Q_OBJECT
# header added to a globbed source list is never scanned and the link fails. When the list of a
# target's sources changes, this drops the step's stamp so the next build scans again.
function(tarvolt_rescan_moc_on_new_files target sources)
  get_target_property(bin_dir ${target} BINARY_DIR)
  set(autogen_dir ${bin_dir}/${target}_autogen)
  set(record ${bin_dir}/CMakeFiles/${target}_sources.sha1)
  string(SHA1 hash "${sources}")
  set(previous "")
  if(EXISTS ${record})
    file(READ ${record} previous)
  endif()
  if(NOT previous STREQUAL hash)
    file(REMOVE ${autogen_dir}/timestamp)
    file(WRITE ${record} ${hash})
  endif()
endfunction()
