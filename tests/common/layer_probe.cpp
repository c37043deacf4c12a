// Compiled by the layer tests with one layer's include root and one header:
// a header of the layer itself or of one below compiles, one above does not.
#include LAYER_PROBE_HEADER
