// The data modules import a helper of their own package; this stands in for it.
export function deepFreeze(value) {
    if (value && typeof value == "object") {
        Object.freeze(value);
        Object.values(value).forEach(deepFreeze);
    }
    return value;
}
