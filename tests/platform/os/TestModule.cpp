// Loaded by the Biblioteca tests.
extern "C" int travesanTestModuleAnswer(int value)
{
    return value * 2 + 1;
}
