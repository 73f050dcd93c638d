// Linked into the instrumented build that trains the Release build's profile only: the command
// line program ends through _Exit, which runs no exit handlers, so the counts an exit handler
// would write are written first. The program's own code is the same in both builds, so that
// the counts fit it.

extern "C" {

void __gcov_dump(void);
[[noreturn]] void __real__Exit(int status);

[[noreturn]] void __wrap__Exit(int status)
{
    __gcov_dump();
    __real__Exit(status);
}
}
