// Carries the tests' precompiled header, which every test executable reuses.
int main() { return 0; }
