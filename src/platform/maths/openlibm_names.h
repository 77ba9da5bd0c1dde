/* Forced into every OpenLibm source the game compiles (cmake/portable_maths.cmake): each function
 * and kernel it defines gets a name of the game's own, so that neither the desktop's C library nor
 * the browser's can stand in for one of them at link time, and the platform's own sinf and the
 * like stay what they are for rendering and sound. What these files call and do not define
 * (sqrt, sqrtf, fabs, fabsf, floor, scalbn, scalbnf) is exactly rounded by IEEE 754 in every C library. */
#define sinf outpost_libm_sinf
#define cosf outpost_libm_cosf
#define tanf outpost_libm_tanf
#define asinf outpost_libm_asinf
#define acosf outpost_libm_acosf
#define atanf outpost_libm_atanf
#define atan2 outpost_libm_atan2
#define atan outpost_libm_atan
#define logf outpost_libm_logf
#define powf outpost_libm_powf
#define fmodf outpost_libm_fmodf
#define __kernel_sindf outpost_libm_kernel_sindf
#define __kernel_cosdf outpost_libm_kernel_cosdf
#define __kernel_tandf outpost_libm_kernel_tandf
#define __kernel_rem_pio2 outpost_libm_kernel_rem_pio2
#define __ieee754_rem_pio2f outpost_libm_rem_pio2f
