import type { PetState, PetStoreDeps } from "./types";

export type SetState = (
  partial: Partial<PetState> | ((state: PetState) => Partial<PetState>),
) => void;
export type GetState = () => PetState;

/** One slice of the store: its fields and actions, given the store's set and get. */
export type SliceCreator<T> = (set: SetState, get: GetState, deps: PetStoreDeps) => T;
