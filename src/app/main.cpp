#include <cstdio>
int main() { std::puts("outpost"); return 0; }
