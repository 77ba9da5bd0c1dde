# Run as a test (cmake -P): no object of the game's state libraries calls a floating-point function
# of the platform's C library that rounds differently from one library to another, and the game
# calls none of Recast's functions that do (rcMarkWalkableTriangles and rcClearUnwalkableTriangles
# take the platform's cosf). Only sound may keep the platform's functions: nothing it computes
# comes back into the state. sqrt, floor, ceil, fabs and the like are exact in every C library.
#   -DNM=<nm> -DLIBS=<lib;lib;...>
set(inexact sin cos tan sincos asin acos atan atan2 sinh cosh tanh asinh acosh atanh exp exp2 expm1
  log log2 log10 log1p pow hypot fmod remainder cbrt erf erfc tgamma lgamma)
set(pattern "")
foreach(f ${inexact})
  list(APPEND pattern "${f}" "${f}f" "${f}l")
endforeach()
list(APPEND pattern rcMarkWalkableTriangles rcClearUnwalkableTriangles)
list(JOIN pattern "|" alternatives)
set(sound_objects "audio_mixer\\.cpp\\.o|sound_placement\\.cpp\\.o|synth\\.cpp\\.o")
set(found "")
foreach(lib ${LIBS})
  execute_process(COMMAND ${NM} -A -C ${lib} OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read the symbols of ${lib}")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line ${lines})
    if(line MATCHES " U (${alternatives})(\\(|$)" AND NOT line MATCHES "(${sound_objects}):")
      string(APPEND found "  ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "state code calls the platform's maths; use engine::maths (platform/maths/portable_math.h):\n${found}")
endif()
