// A library that loads but does not export AbrirBaseDeDatos (a wrong or damaged file).
extern "C" __attribute__((visibility("default"))) int AbrirBaseDatos() { return 1; }
