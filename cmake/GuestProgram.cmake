# Builds guest test programs: filled in with the guest kit.
