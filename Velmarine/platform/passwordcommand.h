#pragma once
// `velmarine --set-password`: the service account's password read from standard input
// (without echo on a terminal) and stored in the keychain. The only way the password gets in.

#include <cstdio>

class SecretStore;

// Returns the process exit code. Needs a running Qt application object.
int runSetPasswordCommand(SecretStore &secrets, std::FILE *input);
