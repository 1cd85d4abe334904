// The empty program that tarvo_layer_check links a whole library into; it is built, never run.
int main() {
    return 0;
}
