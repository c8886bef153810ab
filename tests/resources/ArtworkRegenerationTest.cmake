# Re-renders the artwork into a scratch folder and compares it, pixel for
# pixel, with the committed images.
#   cmake -DGENERATOR=<qpa_artwork_gen> -DSCRIPT=<generate.sh> -DIMAGES=<resources/images> -DSCRATCH=<dir> -P this
foreach(var GENERATOR SCRIPT IMAGES SCRATCH)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} not given")
    endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")

execute_process(COMMAND bash "${SCRIPT}" --gen "${GENERATOR}" --out "${SCRATCH}"
                RESULT_VARIABLE rendered)
if(NOT rendered EQUAL 0)
    message(FATAL_ERROR "generate.sh failed (${rendered})")
endif()

execute_process(COMMAND "${GENERATOR}" compare "${SCRATCH}" "${IMAGES}"
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
    message(FATAL_ERROR "the committed artwork differs from a fresh render; run tools/artwork/generate.sh")
endif()
