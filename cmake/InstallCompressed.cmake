# numerast_install_gzipped(<target> <file> <destination>)
# Installs <file> as <destination>/<name of file>.gz, compressed the way
# Debian expects manual pages and changelogs: gzip -9 without a stored name
# or time stamp, so that the same file always gives the same bytes.
# <file> may be the output of a custom command of the calling directory;
# <target> is a new target, built by default, that makes the compressed copy.
find_program(NUMERAST_GZIP gzip REQUIRED)

function(numerast_install_gzipped target file destination)
  get_filename_component(name "${file}" NAME)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}")
  add_custom_command(
    OUTPUT "${copy}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${copy}"
    COMMAND "${NUMERAST_GZIP}" -9 -n -f "${copy}"
    DEPENDS "${file}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${copy}.gz")
  install(FILES "${copy}.gz" DESTINATION "${destination}")
endfunction()
