// numerast-empty: does nothing, linked as numerast-solve is. Its run time
// is what starting any process costs on the machine, the floor under every
// whole-process time of tools/bench.sh.
int main() { return 0; }
