// AddressSanitizer keeps freed blocks resident in its quarantine, 256 MiB of them by
// default, so in that build the resident memory of this suite would count the
// sanitizer's keepings along with the program's. Its memory bounds are about the
// program: the quarantine is kept small here. Unused in other builds.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "quarantine_size_mb=16"; }
