# Runs one fuzz target over its seed corpus: cmake -DPROGRAM=... -DCORPUS=... -DWORK=... -DARGS=... -P.
# WORK is emptied first; libFuzzer keeps the inputs it finds there (the corpus in the source tree
# is never written) and writes a crashing input there as crash-*.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/found)
execute_process(
  COMMAND ${PROGRAM} ${ARGS} -artifact_prefix=${WORK}/ ${WORK}/found ${CORPUS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB crashes ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "${PROGRAM} failed (${result}); failing input: ${crashes}")
endif()
