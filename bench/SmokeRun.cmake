# One smoke run of a benchmark, for the test suite: runs it at the size it is given, on catalogs it
# builds in a folder of its own (never a cached one), and passes when it exits 0 and prints its
# ratio line. The figures are not judged.
#
#   cmake -DPROGRAM=path [-DARGS=a,b] [-DSERVER_LOGIN=ON] -P SmokeRun.cmake
#
# SERVER_LOGIN gives the benchmark the SYSDBA login of the Firebird server on 127.0.0.1 (from the
# Debian package's file) in ISC_USER and ISC_PASSWORD, as Firebird's own tools take it.
if(NOT PROGRAM)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=path [-DARGS=...] [-DSERVER_LOGIN=ON] -P SmokeRun.cmake")
endif()

string(REPLACE "," ";" ARGS "${ARGS}")

# Under $TMPDIR or /tmp, which the server may reach: it opens copies of the catalogs there.
set(base "$ENV{TMPDIR}")
if(base STREQUAL "")
  set(base "/tmp")
endif()
get_filename_component(name "${PROGRAM}" NAME)
string(RANDOM LENGTH 12 suffix)
set(dir "${base}/grantgrid-bench-smoke-${name}-${suffix}")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
file(CHMOD "${dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(ENV{XDG_CACHE_HOME} "${dir}/cache")
set(ENV{TMPDIR} "${dir}")
set(ENV{QT_QPA_PLATFORM} offscreen)

if(SERVER_LOGIN)
  set(password_file /etc/firebird/3.0/SYSDBA.password)
  if(NOT EXISTS "${password_file}")
    file(REMOVE_RECURSE "${dir}")
    message(FATAL_ERROR "Cannot read ${password_file} (needs root)")
  endif()
  file(STRINGS "${password_file}" lines REGEX "^ISC_PASSWORD=")
  list(GET lines -1 line)
  string(REGEX REPLACE "^ISC_PASSWORD=\"?([^\"]*)\"?$" "\\1" password "${line}")
  set(ENV{ISC_USER} SYSDBA)
  set(ENV{ISC_PASSWORD} "${password}")
  unset(password)
endif()

execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${dir}")
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name} ${ARGS} ended with ${status}")
endif()
if(NOT out MATCHES "(^|\n)ratio [^\n]*: (met|NOT met)\n")
  message(FATAL_ERROR "${name} ${ARGS} printed no ratio line")
endif()
