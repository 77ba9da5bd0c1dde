#include "alloc_counter.inc"
